#include <gtk/gtk.h>
#include <glade/glade.h>
#include <stdio.h>

/* Nothing here needs a display: the versions, and the type of glade. */
int main(void)
{
  if (gtk_check_version(2, 10, 0) != NULL)
    return 1;
  printf("gtk %u.%u.%u %s\n", gtk_major_version, gtk_minor_version,
         gtk_micro_version, g_type_name(glade_xml_get_type()));
  return 0;
}
