/*
 * Answers each identity question from the running application object if it holds the identity, and
 * otherwise from the application's own names or the built-in defaults. The object is looked up
 * afresh on each call, so nothing is cached here.
 */
#include "Common/AppIdentity.h"

#include <wx/app.h>

namespace
{
// The running application object (a console one too: wxTheApp would be a
// wrong downcast there), and the identity it holds, if any.
const wxAppConsole* RunningApp()
{
    return wxAppConsole::GetInstance();
}
const AppIdentitySource* Holder()
{
    // A cast across to an unrelated base, which gives null both when no application exists and
    // when it isn't an AppIdentitySource.
    return dynamic_cast<const AppIdentitySource*>(RunningApp());
}
} // namespace

wxString AppDefaults::NoticeText()
{
    return wxString::FromUTF8("Copyright \xC2\xA9 Tellwater Software. All rights reserved.");
}

wxString AppName()
{
    if (const AppIdentitySource* holder = Holder())
        return holder->Identity().name;
    const wxAppConsole* app = RunningApp();
    return app ? app->GetAppName() : wxString(AppDefaults::Name);
}

wxString AppVendorName()
{
    if (const AppIdentitySource* holder = Holder())
        return holder->Identity().vendorName;
    const wxAppConsole* app = RunningApp();
    // Unlike the name, the vendor has no default: without an application it is empty.
    return app ? app->GetVendorName() : wxString();
}

wxString AppVersionText()
{
    if (const AppIdentitySource* holder = Holder())
        return holder->Identity().versionText;
    return AppDefaults::VersionText;
}

wxString AppVersion()
{
    if (const AppIdentitySource* holder = Holder())
        return holder->Identity().version;
    return AppDefaults::Version;
}

wxString AppNoticeText()
{
    if (const AppIdentitySource* holder = Holder())
        return holder->Identity().noticeText;
    return AppDefaults::NoticeText();
}

wxString AppProductPage()
{
    if (const AppIdentitySource* holder = Holder())
        return holder->Identity().productPage;
    return AppDefaults::ProductPage;
}
