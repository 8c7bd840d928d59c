      subroutine fsub
      end
