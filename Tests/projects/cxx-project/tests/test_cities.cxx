/*
 * Passes only if there are three cities and the third, at index 2, is Tromso.
 */
#include "atlas.h"
int main() { return atlas::city_count() == 3 && atlas::city(2) == "Tromso" ? 0 : 1; }
