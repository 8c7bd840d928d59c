program fapp
  include 'own.inc'
  print '(i0)', own
end program
