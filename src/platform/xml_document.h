#pragma once
// The report's XML platform: an in-memory DOM on libxml2 (CXMLWrapper) and XSLT 1.0 on libxslt
// (TransformToHtml). Texts go into the document only as element content, so the serialiser
// escapes them: a sample named "<script>" stays a text wherever the document goes.
//
// Value elements carry the data-type annotation of the DOM the stylesheets were first written
// for: an attribute dt:dt ("string" or "i4") in the namespace urn:schemas-microsoft-com:datatypes,
// declared on the root. The stylesheets never read it.
//
// Every failure of libxml2 or libxslt leaves as XmlError with what was being done and the
// library's own message.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct _xmlDoc;
struct _xmlNode;

namespace zeta {

class XmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CXMLWrapper {
 public:
  using Element = _xmlNode*;

  // A document holding the XML declaration (1.0, UTF-8) and an empty root element "Document".
  CXMLWrapper();
  ~CXMLWrapper();
  CXMLWrapper(const CXMLWrapper&) = delete;
  CXMLWrapper& operator=(const CXMLWrapper&) = delete;

  Element Root() const;
  // Appends an element as the last child of parent; a null parent means the root.
  Element AddElement(std::string_view name, Element parent = nullptr);
  // Value elements: a text ("string"), a decimal integer ("i4"), a number printed with "%.*f"
  // (fixed) or "%.*g" (general) at the given precision ("string").
  Element AddText(std::string_view name, std::string_view text, Element parent = nullptr);
  Element AddInteger(std::string_view name, std::int64_t value, Element parent = nullptr);
  Element AddFixed(std::string_view name, double value, int precision, Element parent = nullptr);
  Element AddGeneral(std::string_view name, double value, int precision, Element parent = nullptr);

  // The document as UTF-8 XML text, indented.
  std::string Serialize() const;
  _xmlDoc* document() const { return doc_; }

 private:
  Element AddTyped(std::string_view name, std::string_view text, const char* type, Element parent);
  _xmlDoc* doc_ = nullptr;
  void* dataTypes_ = nullptr;  // the dt namespace, owned by the root
};

// Transforms the document with the XSLT 1.0 stylesheet at stylesheetPath and returns the output
// as the stylesheet's xsl:output asks (HTML for the report's stylesheets). XmlError when the
// stylesheet cannot be read or parsed or the transformation fails; the message names the path.
std::string TransformToHtml(const std::string& stylesheetPath, const CXMLWrapper& document);

}  // namespace zeta
