#!/bin/sh
exec solve
