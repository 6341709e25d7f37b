/*
 * Gathers an element's text in one pass over its direct children and lets the two place readers
 * decide what a child element among the pieces means. Both call Content first and look at
 * holdsElement afterwards: PlaceText falls back to the first piece, PlaceNumber gives null.
 */
#include "Common/XmlText.h"

namespace XmlText
{

const char* Content(const pugi::xml_node& element, std::string& scratch, bool& holdsElement)
{
    holdsElement = false;
    // A single piece, the common case, is handed back where it stands.
    const char* first = nullptr;
    bool joined = false;
    auto add = [&](const char* piece) {
        if (*piece == 0)
            return;
        if (!first)
            first = piece;
        else
        {
            // The first piece is copied only when a second non-empty one turns up, so a one-piece
            // text costs no copy and leaves scratch as it was.
            if (!joined)
                scratch.assign(first);
            joined = true;
            scratch += piece;
        }
    };
    if (element.type() == pugi::node_element)
        add(element.value());
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
    {
        const pugi::xml_node_type type = child.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata)
            add(child.value());
        else if (type == pugi::node_element)
            holdsElement = true;
    }
    if (joined)
        return scratch.c_str();
    return first ? first : "";
}

const char* PlaceText(const pugi::xml_node& element, std::string& scratch)
{
    bool holdsElement = false;
    const char* text = Content(element, scratch, holdsElement);
    return holdsElement ? element.child_value() : text;
}

const char* PlaceNumber(const pugi::xml_node& element, std::string& scratch)
{
    bool holdsElement = false;
    const char* text = Content(element, scratch, holdsElement);
    return holdsElement ? nullptr : text;
}

} // namespace XmlText
