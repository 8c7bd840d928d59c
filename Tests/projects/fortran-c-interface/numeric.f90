subroutine twice(x)
  integer :: x
  x = 2 * x
end subroutine

subroutine add_one(x)
  integer :: x
  x = x + 1
end subroutine

module stats
contains
  subroutine mean(a, b, m)
    integer :: a, b, m
    m = (a + b) / 2
  end subroutine
end module
