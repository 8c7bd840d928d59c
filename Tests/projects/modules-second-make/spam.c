/*
 * Defines a Python module named spam that has no methods of its own.
 */
#include <Python.h>

/* Static because Python goes on using the definition after PyInit_spam returns; -1 asks for no
   per-module state. */
static struct PyModuleDef spam = {PyModuleDef_HEAD_INIT, "spam", NULL, -1,
                                  NULL, NULL, NULL, NULL, NULL};

/* Import looks for PyInit_ followed by the module's name, so the two must change together. */
PyMODINIT_FUNC PyInit_spam(void)
{
  return PyModule_Create(&spam);
}
