# Writes a C function that prints the lines of its input.
print "#include <stdio.h>\nvoid help(void)\n{\n";
while (my $line = <STDIN>) {
  chomp $line;
  $line =~ s/(["\\])/\\$1/g;
  print "  puts(\"$line\");\n";
}
print "}\n";
