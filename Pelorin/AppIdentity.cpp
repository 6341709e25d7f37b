#include "Pelorin/AppIdentity.h"

#include "Pelorin/MainApp.h"

wxString AppName()
{
    if (const MainApp* app = MainApp::Get())
        return app->m_AppName;
    return wxTheApp ? wxTheApp->GetAppName() : wxString("Pelorin");
}

wxString AppVendorName()
{
    if (const MainApp* app = MainApp::Get())
        return app->m_VendorName;
    return wxTheApp ? wxTheApp->GetVendorName() : wxString();
}

wxString AppVersionText()
{
    if (const MainApp* app = MainApp::Get())
        return app->m_VersionText;
    return MainApp::DefaultVersionText;
}

wxString AppVersion()
{
    if (const MainApp* app = MainApp::Get())
        return app->m_Version;
    return MainApp::DefaultVersion;
}

wxString AppNoticeText()
{
    if (const MainApp* app = MainApp::Get())
        return app->m_NoticeText;
    return MainApp::DefaultNoticeText();
}

wxString AppProductPage()
{
    if (const MainApp* app = MainApp::Get())
        return app->m_ProductPage;
    return MainApp::DefaultProductPage;
}
