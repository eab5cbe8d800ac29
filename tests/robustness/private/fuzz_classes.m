## c = fuzz_classes (): every class a numeric argument can arrive in.
function c = fuzz_classes ()
  c = {"double", "single", "int8", "uint8", "int16", "uint16", "int32", "uint32", ...
       "int64", "uint64", "logical", "char"};
endfunction
