@ASIC0 {
#price
  0  0  400
#--------------------------------------
# type  exec  power  executable
  0  500  30  1
  1  900  40  1
  2  1200  50  1
}
