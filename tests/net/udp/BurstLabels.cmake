# The burst tests also carry the label "burst", so that they can run alone, and never
# share the machine with other tests: they measure whether nothing is lost under load.
foreach(name IN LISTS test_net_udp_UDPBurstTest_TESTS)
  set_tests_properties("${name}" PROPERTIES LABELS "net_udp;threads;burst" RUN_SERIAL TRUE)
endforeach()
