      subroutine fsub
      end subroutine
