#include <gdal.h>
#include <stdio.h>

/* A raster of 3x2 in memory, through the driver of the library itself. */
int main(void)
{
  GDALDriverH driver;
  GDALDatasetH data;
  GDALAllRegister();
  driver = GDALGetDriverByName("MEM");
  if (driver == NULL)
    return 1;
  data = GDALCreate(driver, "", 3, 2, 1, GDT_Byte, NULL);
  if (data == NULL)
    return 1;
  printf("gdal %s %dx%d\n", GDALVersionInfo("RELEASE_NAME"),
         GDALGetRasterXSize(data), GDALGetRasterYSize(data));
  GDALClose(data);
  return 0;
}
