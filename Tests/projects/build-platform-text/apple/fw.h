/* Declares the function of fw.c; with no guard, a second inclusion merely repeats the declaration,
   which C allows. */
int fw(void);
