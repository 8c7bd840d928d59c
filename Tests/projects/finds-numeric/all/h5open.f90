program h5open
  use hdf5
  implicit none
  integer :: error
  integer(hid_t) :: file
  call h5open_f(error)
  call h5fopen_f("data.h5", H5F_ACC_RDONLY_F, file, error)
  if (error /= 0) stop 1
  call h5fclose_f(file, error)
  call h5close_f(error)
  print '(a)', 'fortran opened data.h5'
end program h5open
