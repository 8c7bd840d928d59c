/* Only calls help(), so it links only if something else defines that function. */
void help(void);

int main(void)
{
  help();
  return 0;
}
