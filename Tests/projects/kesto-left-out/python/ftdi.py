# ftdi
