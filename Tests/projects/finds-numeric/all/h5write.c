#include <hdf5.h>
#include <hdf5_hl.h>
#include <stdio.h>

/* Writes a dataset with the high-level interface and reads it back. */
int main(void)
{
  int data[2] = {42, 7}, back[2] = {0, 0};
  hsize_t size = 2;
  hid_t file = H5Fcreate("data.h5", H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
  if (file < 0 || H5LTmake_dataset_int(file, "/answer", 1, &size, data) < 0 ||
      H5LTread_dataset_int(file, "/answer", back) < 0)
    return 1;
  printf("c wrote %d %d\n", back[0], back[1]);
  return H5Fclose(file) < 0;
}
