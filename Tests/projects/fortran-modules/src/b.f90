module b
  use shapes
  implicit none
contains
  subroutine say_b()
    print '(a,i0)', 'b ', sides()
  end subroutine say_b
end module b
