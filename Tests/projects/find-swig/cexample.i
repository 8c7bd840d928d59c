%module cexample
%{
int twice_fact(int n);
%}
int twice_fact(int n);
