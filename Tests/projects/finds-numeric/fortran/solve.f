      program solve
      double precision a(2,2), b(2)
      integer ipiv(2), info
      data a /2d0, 1d0, 1d0, 3d0/
      data b /3d0, 5d0/
      call dgesv(2, 1, a, 2, ipiv, b, 2, info)
      print '(a,i1,2f5.1)', 'info ', info, b(1), b(2)
      end
