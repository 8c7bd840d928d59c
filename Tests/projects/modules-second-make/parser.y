%{
#include <stdio.h>
int yylex(void);
void yyerror(const char* message);
%}
%token NUMBER
%left '+'
%%
input: expr { printf("%d\n", $1); } ;
expr: NUMBER | expr '+' expr { $$ = $1 + $3; } ;
%%
void yyerror(const char* message)
{
  fprintf(stderr, "%s\n", message);
}

int main(void)
{
  return yyparse();
}
