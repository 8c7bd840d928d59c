/*
 * Applies an XSLT stylesheet to a document, both held in memory, and prints "PLIMO builds". A
 * failed transformation or a failed save gives exit status 1.
 */
#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>
#include <stdio.h>
#include <string.h>

/* Upper-cases the text of the document with EXSLT's str:replace. */
static const char sheet[] =
  "<xsl:stylesheet version='1.0'"
  " xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
  " xmlns:str='http://exslt.org/strings' extension-element-prefixes='str'>"
  "<xsl:output method='text'/>"
  "<xsl:template match='/'>"
  "<xsl:value-of select=\"str:replace(/doc, 'plimo', 'PLIMO')\"/>"
  "</xsl:template></xsl:stylesheet>";
/* The root element must be doc, since the stylesheet selects /doc. */
static const char doc[] = "<doc>plimo builds</doc>";

int main(void)
{
  /* str:replace is an extension function, so it must be registered before the stylesheet runs. */
  exsltRegisterAll();
  xmlDocPtr style = xmlReadMemory(sheet, (int)strlen(sheet), "s.xsl", 0, 0);
  /* On success the stylesheet owns the parsed document, so style must not be freed separately. */
  xsltStylesheetPtr xsl = xsltParseStylesheetDoc(style);
  xmlDocPtr in = xmlReadMemory(doc, (int)strlen(doc), "d.xml", 0, 0);
  xmlDocPtr out = xsltApplyStylesheet(xsl, in, NULL);
  xmlChar* text = NULL;
  int length = 0;
  /* Saving through the stylesheet applies its text output method, which leaves out XML markup. */
  if (!out || xsltSaveResultToString(&text, &length, out, xsl) != 0) {
    return 1;
  }
  printf("xslt %s %s\n", xsltEngineVersion, (const char*)text);
  return 0;
}
