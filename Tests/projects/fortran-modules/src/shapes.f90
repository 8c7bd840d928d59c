module Shapes
  implicit none
contains
  integer function sides()
    sides = 3
  end function sides
end module Shapes
