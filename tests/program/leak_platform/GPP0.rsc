@GPP0 {
#price
  0  0  1000
# type  version  exec  power  executable
  0  0  1  10  1
  1  0  8  10  1
}
