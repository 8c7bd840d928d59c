/*
 * Parses one small document with both Expat and libxml2 and prints each library's version with its
 * result.
 */
#include <stdio.h>

#include <expat.h>
#include <libxml/parser.h>

int main(void)
{
  const char doc[] = "<root><leaf/></root>";
  XML_Parser parser = XML_ParserCreate(NULL);
  /* sizeof counts the terminating null, so 1 is taken off; the final 1 marks this as the last
     chunk. */
  int parsed = XML_Parse(parser, doc, sizeof doc - 1, 1) == XML_STATUS_OK;
  xmlDocPtr tree = xmlReadMemory(doc, sizeof doc - 1, "doc.xml", NULL, 0);
  XML_ParserFree(parser);
  printf("%s %s\n", XML_ExpatVersion(), parsed ? "parsed" : "failed");
  /* On success the word printed is the root element's name, "root". */
  printf("libxml2 %s %s\n", LIBXML_DOTTED_VERSION,
         tree ? (const char*)xmlDocGetRootElement(tree)->name : "failed");
  return 0;
}
