/* Succeeds when the chain through a, b and c yields 1 + 1 + 1 = 3. */
int a(void); int main(void) { return a() == 3 ? 0 : 1; }
