/*
 * Python extension module with one function, twice. Importing it calls PyInit_spam, which creates
 * the module from the tables here.
 */
#include <Python.h>

static PyObject* spam_twice(PyObject* self, PyObject* args)
{
  long n;
  (void)self;
  /* The parser has already set an exception; returning null makes Python raise it. */
  if (!PyArg_ParseTuple(args, "l", &n))
    return NULL;
  return PyLong_FromLong(2 * n);
}

/* The null entry marks the end of the table. */
static PyMethodDef spam_methods[] = {
  {"twice", spam_twice, METH_VARARGS, "Twice the number."},
  {NULL, NULL, 0, NULL}
};

static struct PyModuleDef spam_module = {
  PyModuleDef_HEAD_INIT, "spam", NULL, -1, spam_methods,
  NULL, NULL, NULL, NULL
};

PyMODINIT_FUNC PyInit_spam(void)
{
  return PyModule_Create(&spam_module);
}
