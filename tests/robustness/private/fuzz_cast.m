## y = fuzz_cast (x, cls): x turned into class cls by value (integer classes saturate, NaN
## becomes 0; logical and char take what they can hold).
function y = fuzz_cast (x, cls)
  switch (cls)
    case "logical"
      x(isnan (x)) = 0;
      y = logical (x);
    case "char"
      x(! isfinite (x)) = 0;
      y = char (mod (abs (fix (x)), 256));
    otherwise
      y = cast (x, cls);
  endswitch
endfunction
