@GPP1 {
#price
  0  0  400
#--------------------------------------
# type  version  exec  power  executable
  0  0  1000  12  1
  1  0  2500  20  1
  2  0  1500  16  1
}
