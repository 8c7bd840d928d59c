program prog
  print '(A)', 'fortran works'
end program prog
