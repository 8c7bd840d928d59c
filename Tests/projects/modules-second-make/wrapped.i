%module wrapped
%{
int twice(int n);
%}
int twice(int n);
