program main
#ifdef WITH_A
  use a
#endif
#ifdef WITHOUT_A
  use nosuch
#endif
  implicit none
  call say_a()
end program main
