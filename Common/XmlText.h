// The text of an XML element as the OMM, GPX and KML readers take it: all
// of it, not only its first piece. A comment, a CDATA section or a
// processing instruction inside a value splits its text into pieces
// ("5<!-- checked -->1.6416" is the pieces 5 and 1.6416); the value is the
// pieces joined in document order.
#pragma once

#include <pugixml.hpp>

#include <string>

namespace XmlText
{

// The element's text content: each of its text and CDATA pieces in
// document order. Comments and processing instructions are not part of it
// because the parser's options leave them out: the readers parse with the
// default options, which keep neither in the document (they only split the
// text around them into pieces); a document parsed with parse_comments or
// parse_pi holds them as nodes of their own, and those are passed over
// here. Pieces of white space only are left out by the same options
// (without parse_ws_pcdata: "Syd<!--a--> <!--b-->ney" is "Sydney"). A
// document parsed with parse_embed_pcdata keeps an element's first piece
// in the element's own value, which comes first. holdsElement tells
// whether a child element stands among the pieces; its own text is not
// part of the content. The result points into the document when the text
// is one piece, else into scratch; it lives as long as both are unchanged.
const char* Content(const pugi::xml_node& element, std::string& scratch, bool& holdsElement);

// The content as the place readers take a text (a name, a description, a
// mode): an element that holds a child element gives its first piece only,
// as these readers have always read such a text.
const char* PlaceText(const pugi::xml_node& element, std::string& scratch);

// The content as the place readers take a number (coordinates, an
// elevation, a colour): null when a child element stands among the
// pieces. Such a number is refused: "5<b>1</b>.64" is no reading of 51.64,
// nor of 5.
const char* PlaceNumber(const pugi::xml_node& element, std::string& scratch);

} // namespace XmlText
