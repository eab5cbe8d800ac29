## dagk.fail (caller, reason, template, ...)
## Raises the package's error: the message "caller: <template filled in>" with the identifier
## "dagkernels:caller:reason", so that a caller can catch it by kind (err.identifier) while the
## message reads as it always has. reason is a short lowercase word or phrase with underscores
## ("unknown_option", "cycle", "not_found").
function fail (caller, reason, template, varargin)
  error (sprintf ("dagkernels:%s:%s", caller, reason), ["%s: " template], caller, varargin{:});
endfunction

%!test
%! try
%!   dagk.fail ("learn_dag", "bad_value", "x is %d; it must be %s", 3, "positive");
%! catch err
%!   assert (err.identifier, "dagkernels:learn_dag:bad_value");
%!   assert (err.message, "learn_dag: x is 3; it must be positive");
%! end_try_catch
%!error <read_bif: 100% sure> dagk.fail ("read_bif", "odd", "%s", "100% sure")
