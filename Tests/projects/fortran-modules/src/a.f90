module a
  use b
  implicit none
contains
  subroutine say_a()
    call say_b()
  end subroutine say_a
end module a
