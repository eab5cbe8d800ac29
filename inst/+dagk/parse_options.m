## [opts, given] = dagk.parse_options (caller, defaults, args, first)
## Reads the name, value pairs that every package function takes after its fixed arguments.
##
## defaults is a struct whose fields are the option names the caller takes (lower case, "_" for a
## "-" in a name) with their default values; args is the cell of the caller's option arguments,
## of which args{1} was the caller's argument number first (for messages). Names match in any
## case. opts has every field of defaults, with the given value where one was given; given is a
## struct of the given values alone, for options whose default depends on others.
##
## Refused, with identifiers dagkernels:<caller>:<reason>: an odd number of option arguments
## (odd_options), a name that is not text (option_name), a name the caller does not take
## (unknown_option, naming the options it takes).
function [opts, given] = parse_options (caller, defaults, args, first)
  if (nargin < 4)
    first = 2;
  endif
  names = fieldnames (defaults);
  if (mod (numel (args), 2) != 0)
    dagk.fail (caller, "odd_options",
               "options come in name, value pairs; %d arguments follow the fixed ones", numel (args));
  endif
  given = struct ();
  for k = 1:2:numel (args)
    name = args{k};
    if (! ischar (name) || ! (isrow (name) || isempty (name)))
      dagk.fail (caller, "option_name", "argument %d must be an option name", first + k - 1);
    endif
    key = strrep (lower (name), "-", "_");
    if (! any (strcmp (key, names)))
      dagk.fail (caller, "unknown_option", "option \"%s\" does not exist; the options are: %s",
                 name, strjoin (names', ", "));
    endif
    given.(key) = args{k + 1};
  endfor
  opts = defaults;
  for f = fieldnames (given)'
    opts.(f{1}) = given.(f{1});
  endfor
endfunction

%!test
%! d = struct ("alpha", 0.05, "max_cond", Inf);
%! [o, g] = dagk.parse_options ("learn_pc", d, {"ALPHA", 0.01});
%! assert (o, struct ("alpha", 0.01, "max_cond", Inf));
%! assert (g, struct ("alpha", 0.01));
%! assert (dagk.parse_options ("learn_pc", d, {}), d);
%! o = dagk.parse_options ("learn_pc", d, {"max-cond", 2});
%! assert (o.max_cond, 2);
%!test
%! try
%!   dagk.parse_options ("learn_pc", struct ("alpha", 1), {"beta", 2});
%! catch err
%!   assert (err.identifier, "dagkernels:learn_pc:unknown_option");
%!   assert (err.message, 'learn_pc: option "beta" does not exist; the options are: alpha');
%! end_try_catch
%!error <learn_pc: options come in name, value pairs; 1 arguments follow> dagk.parse_options ("learn_pc", struct ("alpha", 1), {"alpha"})
%!error <learn_pc: argument 4 must be an option name> dagk.parse_options ("learn_pc", struct ("alpha", 1), {"alpha", 1, 3, 4}, 2)
