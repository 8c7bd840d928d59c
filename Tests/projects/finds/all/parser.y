%{
#include <stdio.h>
int calc_lex(void);
void calc_error(const char* message);
%}
%token NUMBER
%left '+' '-'
%left '*'
%%
input: expr { printf("%d\n", $1); } ;
expr: NUMBER
    | expr '+' expr { $$ = $1 + $3; }
    | expr '-' expr { $$ = $1 - $3; }
    | expr '*' expr { $$ = $1 * $3; }
    | '(' expr ')' { $$ = $2; }
    ;
%%
void calc_error(const char* message)
{
  fprintf(stderr, "%s\n", message);
}

int main(void)
{
  return calc_parse();
}
