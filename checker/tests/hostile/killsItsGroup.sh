#!/bin/sh
# Answers right, and on its way out kills every process of its process group, as the common
# `trap 'kill 0' EXIT` of shell scripts does.
trap 'kill 0' EXIT
printf 'Nhap so: '
read -r number
printf 'So %s' "$number"
