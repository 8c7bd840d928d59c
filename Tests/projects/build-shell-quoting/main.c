int one(void);
int two(void);
int main(void) { return one() * 10 + two() == 12 ? 0 : 1; }
