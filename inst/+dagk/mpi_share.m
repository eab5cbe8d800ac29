## items = dagk.mpi_share (total, rank, count)
## The items of 1..total that process rank of count takes: a block of consecutive ones, the
## blocks in rank order and their sizes within one of each other (some empty when total <
## count).
function items = mpi_share (total, rank, count)
  items = floor (total * rank / count) + 1 : floor (total * (rank + 1) / count);
endfunction

%!test
%! for total = [0 1 3 7 64]
%!   for count = [1 2 3 4 8]
%!     got = [];
%!     for rank = 0:count-1
%!       got = [got, dagk.mpi_share(total, rank, count)];
%!       assert (abs (numel (dagk.mpi_share (total, rank, count)) - total / count) < 1);
%!     endfor
%!     assert (got, 1:total);
%!   endfor
%! endfor
