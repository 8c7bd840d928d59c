%module(directors="0") shapes
%{
#include "shapes.h"
%}
%include "shapes.h"
%constant int scale = SCALE;
