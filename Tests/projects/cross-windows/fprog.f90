program fprog
  print '(a,i0)', 'fortran ', 6 * 7
end program fprog
