// libxml2 and libxslt behind CXMLWrapper and TransformToHtml. libxml2 reports errors through a
// generic callback; each operation collects them into its own text (the thread's one operation at
// a time) and raises XmlError with it.

#include "platform/xml_document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <memory>

#include "platform/format.h"

namespace zeta {
namespace {

// Declared on the root with the prefix "dt" and used for the dt:dt attribute of every value
// element.
constexpr const char* kDataTypesUri = "urn:schemas-microsoft-com:datatypes";
// Parsed from memory as the starting document; sizeof minus one leaves out the array's terminating
// NUL.
constexpr char kEmptyDocument[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document/>\n";

// libxml2 takes its strings as unsigned char; this only changes the pointer type.
const xmlChar* Xml(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// Collects libxml2's and libxslt's messages while it lives, then restores the handlers.
class ErrorCapture {
 public:
  ErrorCapture() {
    xmlSetGenericErrorFunc(this, &ErrorCapture::Collect);
    xsltSetGenericErrorFunc(this, &ErrorCapture::Collect);
  }
  // Passing null hands libxml2 and libxslt back their default handlers, so messages stop reaching
  // a capture that no longer exists.
  ~ErrorCapture() {
    xmlSetGenericErrorFunc(nullptr, nullptr);
    xsltSetGenericErrorFunc(nullptr, nullptr);
  }
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  [[noreturn]] void Fail(const std::string& what) const {
    std::string text = what;
    if (!messages_.empty()) text += ": " + messages_;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    throw XmlError(text);
  }

 private:
  static void Collect(void* context, const char* format, ...) {
    auto* self = static_cast<ErrorCapture*>(context);
    // vsnprintf cuts a longer message to 1023 characters and always ends it with a NUL.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    self->messages_ += buffer;
  }
  std::string messages_;
};

// The copy is NUL-terminated, which a string_view need not be, and libxml2 reads names up to that
// NUL.
std::string Name(std::string_view name) { return std::string(name); }

}  // namespace

CXMLWrapper::CXMLWrapper() {
  xmlInitParser();
  // Created after xmlInitParser, so any message from reading the empty document is collected.
  ErrorCapture errors;
  doc_ = xmlReadMemory(kEmptyDocument, static_cast<int>(sizeof kEmptyDocument - 1), "report.xml",
                       "UTF-8", XML_PARSE_NONET);
  if (doc_ == nullptr) errors.Fail("The report document could not be created");
  dataTypes_ = xmlNewNs(xmlDocGetRootElement(doc_), Xml(kDataTypesUri), Xml("dt"));
  // The constructor throws here, so the destructor never runs and the document has to be freed at
  // this point.
  if (dataTypes_ == nullptr) {
    xmlFreeDoc(doc_);
    errors.Fail("The report document could not be created");
  }
}

CXMLWrapper::~CXMLWrapper() { xmlFreeDoc(doc_); }

CXMLWrapper::Element CXMLWrapper::Root() const { return xmlDocGetRootElement(doc_); }

CXMLWrapper::Element CXMLWrapper::AddElement(std::string_view name, Element parent) {
  ErrorCapture errors;
  const std::string text = Name(name);
  Element element = xmlNewDocNode(doc_, nullptr, Xml(text.c_str()), nullptr);
  if (element == nullptr) errors.Fail(Format("Element %s could not be created", text));
  // A null parent stands for the root; a node that could not be attached is freed so it does not
  // leak.
  if (xmlAddChild(parent != nullptr ? parent : Root(), element) == nullptr) {
    xmlFreeNode(element);
    errors.Fail(Format("Element %s could not be added", text));
  }
  return element;
}

CXMLWrapper::Element CXMLWrapper::AddTyped(std::string_view name, std::string_view text,
                                           const char* type, Element parent) {
  // AddElement runs before this method's capture exists; a capture made inside another would reset
  // the handlers when it died and stop collection for the outer one.
  Element element = AddElement(name, parent);
  ErrorCapture errors;
  // xmlNodeAddContentLen stores the text as it is; the serialiser escapes it.
  xmlNodeAddContentLen(element, reinterpret_cast<const xmlChar*>(text.data()),
                       static_cast<int>(text.size()));
  // AddInteger("Count", 42) ends as <Count dt:dt="i4">42</Count>.
  if (xmlSetNsProp(element, static_cast<xmlNsPtr>(dataTypes_), Xml("dt"), Xml(type)) == nullptr) {
    errors.Fail(Format("The type of element %s could not be set", std::string(name)));
  }
  return element;
}

CXMLWrapper::Element CXMLWrapper::AddText(std::string_view name, std::string_view text,
                                          Element parent) {
  return AddTyped(name, text, "string", parent);
}

CXMLWrapper::Element CXMLWrapper::AddInteger(std::string_view name, std::int64_t value,
                                             Element parent) {
  return AddTyped(name, std::to_string(value), "i4", parent);
}

CXMLWrapper::Element CXMLWrapper::AddFixed(std::string_view name, double value, int precision,
                                           Element parent) {
  // A value of 3.14159 with precision 2 is written as "3.14".
  return AddTyped(name, Format("%.*f", precision, value), "string", parent);
}

CXMLWrapper::Element CXMLWrapper::AddGeneral(std::string_view name, double value, int precision,
                                             Element parent) {
  // A value of 0.000012345 with precision 3 is written as "1.23e-05".
  return AddTyped(name, Format("%.*g", precision, value), "string", parent);
}

std::string CXMLWrapper::Serialize() const {
  ErrorCapture errors;
  xmlChar* bytes = nullptr;
  int size = 0;
  // The last argument asks for indentation; the returned buffer belongs to libxml2 and is copied
  // before xmlFree.
  xmlDocDumpFormatMemoryEnc(doc_, &bytes, &size, "UTF-8", 1);
  if (bytes == nullptr) errors.Fail("The report document could not be written");
  std::string text(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  xmlFree(bytes);
  return text;
}

std::string TransformToHtml(const std::string& stylesheetPath, const CXMLWrapper& document) {
  ErrorCapture errors;
  // XML_PARSE_NONET keeps the stylesheet's own parse from fetching anything over the network.
  xmlDocPtr styleDoc = xmlReadFile(stylesheetPath.c_str(), nullptr, XML_PARSE_NONET);
  if (styleDoc == nullptr) {
    errors.Fail(Format("The stylesheet %s could not be read", stylesheetPath));
  }
  // From here the stylesheet owns styleDoc.
  std::unique_ptr<xsltStylesheet, decltype(&xsltFreeStylesheet)> stylesheet(
      xsltParseStylesheetDoc(styleDoc), &xsltFreeStylesheet);
  if (!stylesheet) {
    // Parsing failed, so the stylesheet never took styleDoc and it is freed here.
    xmlFreeDoc(styleDoc);
    errors.Fail(Format("The stylesheet %s is not a valid XSLT stylesheet", stylesheetPath));
  }
  // A stylesheet only turns the document into a page: it may read files beside it (xsl:include)
  // but never write a file, make a folder or reach the network.
  std::unique_ptr<xsltSecurityPrefs, decltype(&xsltFreeSecurityPrefs)> prefs(
      xsltNewSecurityPrefs(), &xsltFreeSecurityPrefs);
  // Declared after stylesheet, so it is destroyed before the stylesheet it refers to.
  std::unique_ptr<xsltTransformContext, decltype(&xsltFreeTransformContext)> transform(
      xsltNewTransformContext(stylesheet.get(), document.document()), &xsltFreeTransformContext);
  if (!prefs || !transform) {
    errors.Fail(Format("The report could not be transformed with %s", stylesheetPath));
  }
  // Reading files is left allowed, which xsl:include needs.
  for (const xsltSecurityOption option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                          XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK}) {
    xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid);
  }
  // The preferences must be attached before the stylesheet is applied, or the run goes unchecked.
  xsltSetCtxtSecurityPrefs(prefs.get(), transform.get());
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> result(
      xsltApplyStylesheetUser(stylesheet.get(), document.document(), nullptr, nullptr, nullptr,
                              transform.get()),
      &xmlFreeDoc);
  // libxslt can return a result document while the context's state marks the run as failed, so
  // both are checked.
  if (!result || transform->state == XSLT_STATE_ERROR) {
    errors.Fail(Format("The report could not be transformed with %s", stylesheetPath));
  }
  xmlChar* bytes = nullptr;
  int size = 0;
  // The output is serialised as the stylesheet's xsl:output asks; 0 means success.
  if (xsltSaveResultToString(&bytes, &size, result.get(), stylesheet.get()) != 0) {
    errors.Fail(Format("The transformed report could not be written (%s)", stylesheetPath));
  }
  std::string text;
  // An empty output can leave bytes null, which gives an empty text.
  if (bytes != nullptr) {
    text.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    xmlFree(bytes);
  }
  return text;
}

}  // namespace zeta
