/*
 * Reads two integers from data.h5, which h5write.c creates, so that program has to run first.
 */
#include <H5Cpp.h>
#include <iostream>

int main()
{
  H5::H5File file("data.h5", H5F_ACC_RDONLY);
  H5::DataSet answer = file.openDataSet("/answer");
  int data[2] = {0, 0};
  // The buffer must have room for the whole dataset.
  answer.read(data, H5::PredType::NATIVE_INT);
  std::cout << "c++ read " << data[0] << " " << data[1] << "\n";
  return 0;
}
