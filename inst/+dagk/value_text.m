## t = dagk.value_text (v)
## How every message of the package shows a value the caller gave, as the plug-ins spell numbers:
## a real number with the fewest of 15 to 17 significant digits that read back as the same double
## ("0.1", "1.5", "2147483648"), "NaN", "Inf" and "-Inf" as Octave prints them, a logical scalar
## as 1 or 0, text in double quotes, a complex scalar as its real and imaginary parts, and
## anything else by its class and size ("a cell of size 1x2").
function t = value_text (v)
  if (ischar (v) && (isrow (v) || isempty (v)))
    t = ["\"" v "\""];
  elseif ((isnumeric (v) || islogical (v)) && isscalar (v) && ! issparse (v))
    if (isreal (v))
      t = number_text (double (v));
    else
      t = sprintf ("the complex number %s%s%si", number_text (real (double (v))),
                   merge (imag (double (v)) < 0, "-", "+"), number_text (abs (imag (double (v)))));
    endif
  else
    sz = size (v);
    t = sprintf ("a %s%s of size %s", merge (issparse (v), "sparse ", ""), class (v),
                 strjoin (arrayfun (@(d) sprintf ("%d", d), sz, "UniformOutput", false), "x"));
  endif
endfunction

function t = number_text (x)
  if (isnan (x))
    t = "NaN";
  elseif (isinf (x))
    t = merge (x > 0, "Inf", "-Inf");
  else
    for digits = 15:17
      t = sprintf ("%.*g", digits, x);
      if (str2double (t) == x)
        break;
      endif
    endfor
  endif
endfunction


%!test
%! cases = {1.5, "1.5"; 0.1, "0.1"; 2^31, "2147483648"; NaN, "NaN"; -Inf, "-Inf"; Inf, "Inf"; ...
%!          true, "1"; int8(-3), "-3"; "k2", '"k2"'; "", '""'; {1, 2}, "a cell of size 1x2"; ...
%!          zeros(2, 3), "a double of size 2x3"; sparse(1), "a sparse double of size 1x1"; ...
%!          complex(1, 2), "the complex number 1+2i"; complex(1, -0.5), "the complex number 1-0.5i"; ...
%!          1/3, "0.3333333333333333"; 5e-324, "4.94065645841247e-324"};
%! for k = 1:rows (cases)
%!   assert (dagk.value_text (cases{k, 1}), cases{k, 2});
%! endfor
%!assert (str2double (dagk.value_text (0.1 + 0.2)), 0.1 + 0.2)
