## files.remove_file (file)
## Deletes file where it exists, and does nothing where it does not: the cleanup of a scratch
## file that a failed step may or may not have made.
function remove_file (file)
  [~, err] = stat (file);
  if (err == 0)
    unlink (file);
  endif
endfunction

%!test
%! f = tempname ();
%! fclose (fopen (f, "w"));
%! files.remove_file (f);
%! assert (! isfile (f));
%! files.remove_file (f);
