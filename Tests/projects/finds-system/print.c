/*
 * Stores a user name in an IPP request and reads it back, without contacting a print server.
 */
#include <cups/cups.h>
#include <stdio.h>

int main(void)
{
  ipp_t* request = ippNew();
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
               NULL, "plimo");
  /* The lookup needs the same name and a matching tag; index 0 selects the attribute's first
     value. */
  printf("cups %d.%d %s\n", CUPS_VERSION_MAJOR, CUPS_VERSION_MINOR,
         ippGetString(ippFindAttribute(request, "requesting-user-name",
                                       IPP_TAG_NAME), 0, NULL));
  ippDelete(request);
  return 0;
}
