@GPP0 {
#price
  0  0  200
#--------------------------------------
# type  version  exec  power  executable
  0  0  400  12  1
  1  0  700  20  1
  2  0  1000  16  1
}
