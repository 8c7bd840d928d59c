program prog
  implicit none
  print '(a)', 'fortran works'
end program prog
